# The two commands of the README:
#   make run    installs what is missing, builds, and starts the program
#   make test   installs what is missing, builds, and runs every test suite (the Windows build's
#               under Wine too)
# Each keeps a build folder of its own, so none reconfigures another's:
#   build/           the program (make run, make build, make package)
#   build-tests/     the program with every test suite (make test, make bench, make fuzz, make screenshot)
#   build-windows/   orbelin-convert.exe and its suites, cross-built with mingw-w64 (make windows, make test)
#   build-web/       orbelin.html, the whole program as one page, built with emscripten (make web, make test)
BUILD ?= build
TEST_BUILD ?= build-tests
WINDOWS_BUILD ?= build-windows
WEB_BUILD ?= build-web
JOBS ?= $(shell nproc)
WINDOWS_CONFIGURE = cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	-DORBELIN_QT_WINDOW=OFF -DORBELIN_WEB_BUILD=$(abspath $(WEB_BUILD))

.PHONY: run test build test-build deps test-deps windows windows-deps web web-deps bench fuzz screenshot package clean

run: deps build
	@scripts/run-program $(BUILD)

test: test-deps web test-build
	ctest --test-dir $(TEST_BUILD) --output-on-failure -j $(JOBS)
	ORBELIN_WEB_BUILD=$(abspath $(WEB_BUILD)) tests/windows/run-suite $(WINDOWS_BUILD) $(TEST_BUILD)/src/app/orbelin-convert $(JOBS)

build:
	cmake -S . -B $(BUILD) -G Ninja -DBUILD_TESTING=OFF
	cmake --build $(BUILD) -j $(JOBS)

test-build:
	cmake -S . -B $(TEST_BUILD) -G Ninja -DBUILD_TESTING=ON -DORBELIN_WEB_BUILD=$(abspath $(WEB_BUILD))
	cmake --build $(TEST_BUILD) -j $(JOBS)

deps:
	@scripts/install-deps

test-deps:
	@scripts/install-deps --test

# orbelin-convert.exe, Orbelin.exe and the installer for 64-bit Windows, cross-built with mingw-w64:
# $(WINDOWS_BUILD)/src/app/, $(WINDOWS_BUILD)/src/win32/, $(WINDOWS_BUILD)/Orbelin-<version>-setup.exe
# (which carries orbelin.html too, so the page is built first)
windows: windows-deps web
	$(WINDOWS_CONFIGURE)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target orbelin-convert Orbelin installer

windows-deps:
	@scripts/install-deps --windows

# orbelin.html for the browser, with the manifest, icon and service worker for a web server beside it:
# $(WEB_BUILD)/orbelin.html. Debian's emscripten finds its JavaScript modules through NODE_PATH.
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: web-deps
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DBUILD_TESTING=OFF -DORBELIN_QT_WINDOW=OFF \
		-DCMAKE_BUILD_TYPE=Release
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

web-deps:
	@scripts/install-deps --web

bench: test-deps web test-build
	bench/convert-bench.sh $(TEST_BUILD)
	bench/memory-bench.sh $(TEST_BUILD)
	QT_QPA_PLATFORM=offscreen $(TEST_BUILD)/tests/ui/orbelin-window-bench 5 4
	$(TEST_BUILD)/bench/orbelin-results-bench 20
	$(TEST_BUILD)/bench/orbelin-code-lengths
	bench/page-speed.mjs $(TEST_BUILD) 7
	bench/win32-window-bench.sh $(WINDOWS_BUILD) 5 4
	node bench/web-bench.mjs $(WEB_BUILD) $(TEST_BUILD)/src/app/orbelin-convert 3

# The conversion's fuzz target for FUZZ_SECONDS (10 minutes unless given), one job per core.
FUZZ_SECONDS ?= 600
fuzz: test-deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DBUILD_TESTING=ON
	cmake --build $(TEST_BUILD) -j $(JOBS) --target orbelin_fuzz_convert
	tests/fuzz/run-fuzz $(TEST_BUILD) $(FUZZ_SECONDS) -fork=$(JOBS)

# The README's picture of the window, docs/window.png, rendered without a display.
screenshot: test-deps
	scripts/screenshot $(TEST_BUILD)

# The Debian package, $(BUILD)/orbelin_<version>_<arch>.deb: sudo apt-get install ./$(BUILD)/orbelin_*.deb
# (with orbelin.html in /usr/share/orbelin/web)
package: deps web build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(WINDOWS_BUILD) $(WEB_BUILD)
