#pragma once

#include <cstddef>

// The program's code on the processor's large pages, where the system gives them. A frame runs through megabytes of
// the game's code, many more small pages than the processor keeps the addresses of, so that a call into code not run
// for a while waits for its page's address as well as for its line; one large page holds the addresses of 512 small
// ones. The game's library is laid out for it: its code lies at addresses that agree with its place in the file on
// boundaries of a large page, which is what lets the system hold it in large pages.
namespace CodePages {

// The size of the processor's large pages, and the layout that the libraries are linked with.
inline constexpr size_t largePage = 2u << 20;

// Once, at the start of the program: moves each stretch of `largePage` bytes that lies wholly within the code of a
// library or program loaded so far, where that code is laid out for it, onto a large page at once. Returns the bytes
// so moved: 0 on a system that does not, for code laid out otherwise, and on a second call.
size_t Prepare();

}  // namespace CodePages
