# Build type "Asan": AddressSanitizer and UndefinedBehaviorSanitizer, as in
#   cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Asan
set(ORBELIN_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options("$<$<CONFIG:Asan>:${ORBELIN_SANITIZE};-O1;-g>")
add_link_options("$<$<CONFIG:Asan>:-fsanitize=address,undefined>")
