#pragma once

#include <cstddef>
#include <string>
#include <vector>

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

// Moves the whole large pages of that stretch of a file's mapping onto large pages at once. False where the system
// does not, or would not in a few tries: it declines for a while where another process moves the same file's pages,
// as every program of the game does with its library as it starts.
bool MoveOntoLargePages(void* at, size_t bytes);

// The files of the libraries loaded so far, and of the program: to tell later which came after.
std::vector<std::string> Loaded();

// Gives the system back the pages that hold the code and read-only data of each library loaded since `before`, where
// they hold the file's bytes unchanged and, for code, lie on small pages: what is run or read again is read back from
// the system's cache of the file, which may hold read-only data in large pages too. With nothing before, every
// library's. For the graphics driver's libraries once it has built the programs that a game draws with: loading its
// shader compiler read tens of megabytes of its symbols and relocations, and building read more of its code, which
// nothing runs once the programs are built; and for what the other libraries read and ran once as the game started.
// Returns the bytes so given back, resident or not; 0 where the system has no such call.
size_t LetGoOfLoadedSince(const std::vector<std::string>& before);

}  // namespace CodePages
