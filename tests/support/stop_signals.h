#pragma once

// Makes the test program end promptly when it is told to stop (SIGTERM, or SIGINT from a terminal), whatever test is
// running and whatever a library that a test opens has made of those signals: the processes that the tests started,
// and theirs, end with it, and it ends as killed by that signal. Call it first thing in `main`, before any thread or
// library starts: a library that finds a handler of ours there leaves it alone. A signal that the program was started
// ignoring stays ignored.
void EndOnStopSignals();
