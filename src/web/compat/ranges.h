#pragma once

// Emscripten 3.1.6 (Debian 12) ships the libc++ of LLVM 13, which has C++20's ranges but not yet
// their algorithms. The browser build includes this header first in every source, so the core
// compiles there as it stands; the algorithms the sources use are given here over the classic ones.
// The POSIX window's launcher refers to close_range, which that libc lacks: no program is started
// from the browser, so it only has to compile.

#include <version>

#if defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000 && !defined(__cpp_lib_ranges)

#include <algorithm>
#include <cerrno>
#include <functional>
#include <iterator>
#include <ranges>
#include <utility>

namespace std::ranges {

namespace web_compat {

struct Find
{
    template <class R, class T, class Proj = std::identity>
    constexpr auto operator()(R&& r, const T& value, Proj proj = {}) const
    {
        auto it = std::ranges::begin(r);
        const auto end = std::ranges::end(r);
        for (; it != end; ++it) {
            if (std::invoke(proj, *it) == value) {
                break;
            }
        }
        return it;
    }
};

struct FindIf
{
    template <class R, class Pred, class Proj = std::identity>
    constexpr auto operator()(R&& r, Pred pred, Proj proj = {}) const
    {
        auto it = std::ranges::begin(r);
        const auto end = std::ranges::end(r);
        for (; it != end; ++it) {
            if (std::invoke(pred, std::invoke(proj, *it))) {
                break;
            }
        }
        return it;
    }
};

struct AllOf
{
    template <class R, class Pred, class Proj = std::identity>
    constexpr bool operator()(R&& r, Pred pred, Proj proj = {}) const
    {
        auto it = std::ranges::begin(r);
        const auto end = std::ranges::end(r);
        for (; it != end; ++it) {
            if (!std::invoke(pred, std::invoke(proj, *it))) {
                return false;
            }
        }
        return true;
    }
};

struct Equal
{
    template <class R1, class R2, class Pred = std::ranges::equal_to, class Proj1 = std::identity,
              class Proj2 = std::identity>
    constexpr bool operator()(R1&& a, R2&& b, Pred pred = {}, Proj1 proj1 = {}, Proj2 proj2 = {}) const
    {
        auto i = std::ranges::begin(a);
        auto j = std::ranges::begin(b);
        const auto aEnd = std::ranges::end(a);
        const auto bEnd = std::ranges::end(b);
        for (; i != aEnd && j != bEnd; ++i, ++j) {
            if (!std::invoke(pred, std::invoke(proj1, *i), std::invoke(proj2, *j))) {
                return false;
            }
        }
        return i == aEnd && j == bEnd;
    }
};

struct StableSort
{
    template <class R, class Comp = std::ranges::less, class Proj = std::identity>
    auto operator()(R&& r, Comp comp = {}, Proj proj = {}) const
    {
        std::stable_sort(std::ranges::begin(r), std::ranges::end(r), [&](const auto& x, const auto& y) {
            return std::invoke(comp, std::invoke(proj, x), std::invoke(proj, y));
        });
        return std::ranges::end(r);
    }
};

} // namespace web_compat

inline constexpr web_compat::Find find{};
inline constexpr web_compat::FindIf find_if{};
inline constexpr web_compat::AllOf all_of{};
inline constexpr web_compat::Equal equal{};
inline constexpr web_compat::StableSort stable_sort{};

} // namespace std::ranges

#endif

#if defined(__cplusplus) && defined(__EMSCRIPTEN__)
#include <cerrno>
#ifndef CLOSE_RANGE_CLOEXEC
#define CLOSE_RANGE_CLOEXEC 4
inline int close_range(unsigned, unsigned, int)
{
    errno = ENOSYS;
    return -1;
}
#endif
#endif
