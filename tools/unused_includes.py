#!/usr/bin/env python3
"""Finds the project's includes that a file does not use, by include-what-you-use over every source and header.

A header included where nothing that it declares is used only costs: it makes the file rebuild whenever that header
changes. This runs include-what-you-use (Debian's `iwyu` package) over every source of a configured build's
compile_commands.json, then over each header that no source's run covered, as a file of its own, and keeps of its advice
only what touches the project's own files: the includes of the project's headers and the forward declarations of its
classes. The standard library and the other libraries are left as they are.

    tools/unused_includes.py                      every file's removable includes, then the total
    tools/unused_includes.py src/net src/core/fsm only the files under these folders (or these files)
    tools/unused_includes.py --apply src/net      edits those files' include lines and forward declarations as advised
    tools/unused_includes.py --apply --advice F   also includes in F what it uses through another header
    tools/unused_includes.py --logs DIR           keeps include-what-you-use's own output in DIR ...
    tools/unused_includes.py --reuse DIR          ... and reads it back, analysing again only the files changed since
    tools/unused_includes.py --objects [PATHS]    each object's headers that its source uses nothing of (below)

A source that the analyser's older clang cannot read only because a lambda captures a structured binding is analysed
from a copy in which each binding's names are bound again as references, and one that it cannot read only because a
std::ranges::stable_partition returns a subrange, from a copy that calls a stand-in of the same use. The few files
that it cannot analyse at all are listed in unused_includes.checked beside this script, with why and what each of their
project includes is there for: the report counts them as checked by hand while their includes stay those listed.

The advice for a file says what to remove, what to include instead (a header that it used through the one removed)
and what to declare ahead. An include that must stay although it seems unused, because a template needs the type
complete where it is used or destroyed, carries `// IWYU pragma: keep (why)`. Exits 1 when any include can go or a file
was analysed neither by the analyser nor by hand.

With --objects it judges every file, then reads ninja's record of what each object of the build read: a project header
there counts as used when a chain of used includes leads to it from the object's source, a file using what it includes
unless the analyser would remove that include, and what it uses through another header as if it included it. Each
object with a header that no such chain reaches is printed with those headers and an includer of each, then the
includes that bring the most; it exits 1 when there is one. Build the objects first, so that ninja has their record. Takes the build from BUILD (build-dev by default) and runs JOBS (3) at
a time.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
FOLDERS = ("src", "tools", "tests", "cmake")
MAPPING = os.path.join(ROOT, "tools", "unused_includes.imp")
CHECKED = os.path.join(ROOT, "tools", "unused_includes.checked")

# include-what-you-use is built on an older clang than the one that builds the game; what that clang lacks is given
# here, so that it parses the same files.
COMPAT = """#pragma once
#include <source_location>
#if !__has_builtin(__builtin_source_location)
namespace std {
struct source_location {
    static constexpr source_location current() noexcept { return {}; }
    constexpr const char* file_name() const noexcept { return ""; }
    constexpr const char* function_name() const noexcept { return ""; }
    constexpr unsigned line() const noexcept { return 0; }
    constexpr unsigned column() const noexcept { return 0; }
};
}  // namespace std
#endif
namespace analyser_compat {
// Stands for std::ranges::stable_partition, whose subrange that clang cannot make (below): the elements that it
// moves to the back, as a range-for and the iterators' users read them.
template <class I>
struct Back {
    I first, last;
    I begin() const { return first; }
    I end() const { return last; }
};
template <class I, class S, class P>
Back<I> stable_partition(I first, S last, P&&) { return {first, last}; }
template <class R, class P>
auto stable_partition(R&& range, P&&) -> Back<decltype(range.begin())> { return {range.begin(), range.end()}; }
}  // namespace analyser_compat
"""

# Flags of the game's compiler that the analyser either does not know or must not see (the precompiled header is
# replaced by its source, included first).
DROPPED_FLAGS = {"-Winvalid-pch", "-Werror", "-fpch-instantiate-templates"}


def relative(path):
    path = os.path.realpath(path)
    return os.path.relpath(path, ROOT) if path.startswith(ROOT + os.sep) else None


def project_file(path):
    name = relative(path)
    return name if name and name.split(os.sep)[0] in FOLDERS else None


def analyser_command(words, work):
    """The analyser's command for one of the compiler's, without its output or precompiled header."""
    out = ["include-what-you-use"]
    prefix = os.path.join(ROOT, "cmake", "precompiled.h")
    i = 1
    while i < len(words):
        word = words[i]
        if word == "-Xclang" and i + 3 < len(words) and words[i + 1] in ("-include-pch", "-include"):
            # The target's own precompiled header, read from its source.
            if words[i + 1] == "-include":
                prefix = words[i + 3]
            i += 4
            continue
        if word == "-o":
            i += 2
            continue
        if word not in DROPPED_FLAGS:
            out.append(word)
        i += 1
    options = ["--mapping_file=" + MAPPING, "--cxx17ns", "--quoted_includes_first", "--max_line_length=120"]
    out[1:1] = [x for option in options for x in ("-Xiwyu", option)]
    out[1:1] = ["-include", os.path.join(work, "compat.h"), "-include", prefix]
    out[1:1] = ["-Wno-everything"]
    return out


def header_flags(entries):
    """Every include folder and definition that some source compiles with, for headers analysed alone."""
    flags = []
    for entry in entries:
        words = shlex.split(entry["command"])
        for index, word in enumerate(words):
            if word in ("-isystem", "-I") and index + 1 < len(words):
                pair = (word, words[index + 1])
            elif word.startswith(("-I", "-D")) and not word.endswith("_EXPORTS"):
                pair = (word,)
            else:
                continue
            if pair not in flags:
                flags.append(pair)
    return ["-std=c++20"] + [word for pair in flags for word in pair]


def analyser_output(command, directory):
    result = subprocess.run(command, cwd=directory, capture_output=True, text=True, errors="replace")
    text = result.stderr + result.stdout
    if result.returncode < 0:
        text += "\n%s %d\n" % (STOPPED, -result.returncode)
    return text


# The analyser's clang lets no lambda capture a structured binding's name, which C++20 allows.
CAPTURED_BINDING = re.compile(r"reference to local binding '\w+' declared in enclosing"
                              r"|'\w+' in capture list does not name")
BINDING = re.compile(r"\bauto\s*&{0,2}\s*\[\s*(\w+(?:\s*,\s*\w+)*)\s*\]")


def rebound(text):
    """The text with each name of a structured binding bound again as a plain reference of that name, on the same
    line, which that clang lets a lambda capture. The file uses what it used: only the kind of its names changes."""
    out, at = [], 0
    for match in BINDING.finditer(text):
        names = [name.strip() for name in match.group(1).split(",")]
        # After the declaration's semicolon, or after the opening brace of a range-for's body.
        depth, i, place = 0, match.end(), None
        while i < len(text):
            if text[i] in "([{":
                depth += 1
            elif text[i] in ")]}":
                depth -= 1
                if depth < 0:
                    body = i + 1
                    while body < len(text) and text[body].isspace():
                        body += 1
                    place = body + 1 if text[body:body + 1] == "{" else None
                    break
            elif text[i] == ";" and depth == 0:
                place = i + 1
                break
            i += 1
        if place is None:
            continue
        out += [text[at:match.start()], match.group(0).replace(match.group(1), ", ".join(n + "_bound" for n in names)),
                text[match.end():place], " ".join("auto& %s = %s_bound;" % (n, n) for n in names) + " "]
        at = place
    return "".join(out + [text[at:]])


# Nor can it make libstdc++'s std::ranges::subrange, which std::ranges::stable_partition returns: the copy calls a
# stand-in of the compatibility header instead, which takes the same arguments and gives the same kind of range.
SUBRANGE = re.compile(r"in instantiation of template class 'std::ranges::subrange<")
PARTITION = re.compile(r"\bstd::ranges::stable_partition\b")


def partitioned(text):
    return PARTITION.sub("analyser_compat::stable_partition", text)


# What the analyser cannot read, and how a copy is written that it can.
REWRITES = ((CAPTURED_BINDING, rebound), (SUBRANGE, partitioned))


def run(job):
    name, directory, command, log = job
    text = analyser_output(command, directory)
    source = os.path.join(ROOT, name)
    rewrites = [rewrite for failure, rewrite in REWRITES if failure.search(text)]
    if rewrites and source in command:
        # Analysed again from a copy of the same name, its quoted includes looked up beside the original first.
        with tempfile.TemporaryDirectory() as folder:
            copy = os.path.join(folder, os.path.basename(source))
            with open(source) as original:
                copied = original.read()
            for rewrite in rewrites:
                copied = rewrite(copied)
            with open(copy, "w") as out:
                out.write(copied)
            again = [copy if word == source else word for word in command]
            again[1:1] = ["-iquote", os.path.dirname(source)]
            text = "%s\n%s" % (FROM_COPY, analyser_output(again, directory).replace(copy, source))
    if log:
        os.makedirs(os.path.dirname(log), exist_ok=True)
        with open(log, "w") as out:
            out.write(text)
    return name, text


STOPPED = "The analyser stopped with signal"
FROM_COPY = "Analysed from a copy that the analyser can read"
SECTION = re.compile(r"^(/\S+) should (add|remove) these lines:$")
FULL = re.compile(r"^The full include-list for (/\S+):$")
ANGLED = re.compile(r"^#include <([^>]+)>")
QUOTED = re.compile(r'^(- )?#include "([^"]+)"\s*(?://\s*(.*))?$')
DECLARED = re.compile(r"^(- )?((?:template <[^>]*> )?(?:class|struct|union) [\w:]+;|namespace \w+ \{.*\})\s*(?://\s*(.*))?$")
LINES = re.compile(r"lines (\d+)-(\d+)")
PLACE = re.compile(r"(/[^\s:]+):(\d+):\d+: ")


def new_advice():
    return {"remove": [], "add": [], "declare": [], "undeclare": [], "angled": []}


def parse(text, advice, includer_folders):
    """Gathers, per project file, the advice on project includes and declarations; returns the files it covers and the
    first error, if the analyser could not read the file."""
    covered, error, place = set(), None, None
    current, section = None, None
    for line in text.splitlines():
        if error is None and ": error: " in line:
            error = line.split(": error: ", 1)[1].strip()
        if error is None and "Assertion failed: " in line:
            error = "the analyser failed (%s)" % line.split("Assertion failed: ", 1)[1].strip()
        if error is None and line.startswith(STOPPED):
            error = "the analyser stopped (signal %s)" % line.split()[-1]
        if error is not None and place is None:
            where = PLACE.search(line)
            if where and project_file(where.group(1)):
                place = "%s:%s" % (project_file(where.group(1)), where.group(2))
        match = SECTION.match(line)
        if match:
            current = project_file(match.group(1))
            # A header that two sources of the same name include is taken from the first.
            if current and current in advice and current not in covered:
                current = None
            section = match.group(2) if current else None
            if current:
                covered.add(current)
                advice.setdefault(current, new_advice())
            continue
        if FULL.match(line) or line.startswith("---"):
            section = None
            continue
        if section is None or not line.strip():
            continue
        entry = advice[current]
        angled = ANGLED.match(line)
        if angled and section == "add":
            entry["angled"].append(angled.group(1))
            continue
        quoted = QUOTED.match(line)
        if quoted:
            header = quoted.group(2)
            if not resolves_in_project(header, current, includer_folders):
                continue
            if section == "remove":
                span = LINES.search(quoted.group(3) or "")
                entry["remove"].append((header, int(span.group(1)) if span else None))
            else:
                entry["add"].append((header, quoted.group(3) or ""))
            continue
        declared = DECLARED.match(line)
        if declared:
            text_of = declared.group(2)
            if section == "remove":
                span = LINES.search(declared.group(3) or "")
                entry["undeclare"].append((text_of, int(span.group(1)) if span else None))
            elif declared_name(text_of) in project_classes():
                entry["declare"].append(text_of)
    return covered, error and ("%s: %s" % (place, error) if place else error)


_classes = None


def project_classes():
    """The names of the classes that the project defines, at namespace level or nested."""
    global _classes
    if _classes is None:
        _classes = set()
        definition = re.compile(r"^\s*(?:template <[^>]*>\s*)?(?:class|struct|union) (?:\[\[[^\]]*\]\] )?(\w+)\b[^;(]*\{",
                                re.M)
        for top in ("src", "tools", "tests"):
            for folder, _, files in os.walk(os.path.join(ROOT, top)):
                for file in files:
                    if file.endswith((".h", ".cpp")):
                        with open(os.path.join(folder, file), errors="replace") as source:
                            _classes.update(definition.findall(source.read()))
    return _classes


def resolves_in_project(header, includer, folders):
    for base in [os.path.dirname(os.path.join(ROOT, includer))] + folders:
        if os.path.isfile(os.path.join(base, header)):
            return project_file(os.path.join(base, header)) is not None
    return False


def checked_by_hand():
    """The files that the analyser cannot read, from the list beside this script: each one's reason, and the project
    includes whose use was checked."""
    files, current = {}, None
    with open(CHECKED) as stream:
        for line in stream:
            if not line.strip() or line.startswith("#"):
                continue
            if not line[0].isspace():
                name, reason = line.split(":", 1)
                current = files[name.strip()] = {"reason": reason.strip(), "includes": []}
            elif current is not None:
                current["includes"].append(line.split(":", 1)[0].strip())
    return files


def project_includes(name, folders):
    with open(os.path.join(ROOT, name)) as source:
        written = re.findall(r'^\s*#\s*include\s*"([^"]+)"', source.read(), re.M)
    return [header for header in written if resolves_in_project(header, name, folders)]


_reads = {}


def reads(name, folders):
    """The project files that a file brings in, itself included, by its quoted includes and theirs."""
    if name not in _reads:
        _reads[name] = {name}
        for header in project_includes(name, folders):
            found = resolved(header, name, folders)
            if found:
                _reads[name] |= reads(found, folders)
    return _reads[name]


def stale(name, log, folders):
    """Whether the analyser's kept output for a file is missing or older than the file or anything that it includes."""
    if not os.path.isfile(log):
        return True
    written = os.path.getmtime(log)
    return any(os.path.getmtime(os.path.join(ROOT, f)) > written for f in reads(name, folders))


def wanted(name, paths):
    return not paths or any(name == p or name.startswith(p.rstrip("/") + "/") for p in paths)


# Editing ------------------------------------------------------------------------------------------------------------

# The analyser names the C library's headers; the project includes their C++ forms.
C_HEADERS = {"%s.h" % name: "c" + name for name in
             ("assert", "ctype", "errno", "float", "limits", "math", "stddef", "stdint", "stdio", "stdlib", "string")}
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
FORWARD_LINE = re.compile(r"^(?:template <[^>]*> )?(?:class|struct|union) \w+;$")


def apply(name, entry):
    """Edits one file's include lines and forward declarations; returns whether it changed."""
    path = os.path.join(ROOT, name)
    with open(path) as source:
        lines = source.read().split("\n")
    original = list(lines)
    removed = {header for header, _ in entry["remove"]}
    undeclared = {text for text, _ in entry["undeclare"]}
    kept = []
    for line in lines:
        include = INCLUDE_LINE.match(line)
        if include and include.group(1) == '"' and include.group(2) in removed and "IWYU pragma" not in line:
            continue
        if line.strip() in undeclared and FORWARD_LINE.match(line.strip()):
            continue
        kept.append(line)
    lines = kept

    present = {m.group(2) for m in map(INCLUDE_LINE.match, lines) if m}
    # What a header used through an include that goes, from the standard library or another library, it now includes
    # itself (a source has those of its precompiled header).
    angled = [C_HEADERS.get(h, h) for h in entry["angled"] if not h.startswith("bits/")]
    angled = [h for h in dict.fromkeys(angled) if h not in present]
    angled = angled if entry["remove"] and name.endswith(".h") else []
    if angled:
        at_angled = [i for i, line in enumerate(lines) if (m := INCLUDE_LINE.match(line)) and m.group(1) == "<"]
        if at_angled:
            at = at_angled[-1] + 1
            lines[at:at] = ["#include <%s>" % h for h in angled]
        else:
            quoted = [i for i, line in enumerate(lines) if INCLUDE_LINE.match(line)]
            at = (quoted[0] + 1 if name.endswith(".cpp") else quoted[0]) if quoted else next(
                (i + 1 for i, l in enumerate(lines) if l == "#pragma once"), 0)
            lines[at:at] = [""] + ["#include <%s>" % h for h in angled] + ([""] if not name.endswith(".cpp") else [])
        present.update(angled)
    own = re.sub(r"^(src|tools|tests)/", "", name)
    # A class kept declared ahead is not to be included for.
    kept = set(re.findall(r"^(?:class|struct) (\w+);\s*// IWYU pragma: keep", "\n".join(lines), re.M))
    added = [h for h, why in entry["add"] if h not in present and h != own and not (
        kept and set(re.findall(r"\w+", why.replace("for ", "", 1))) <= kept)]
    added = list(dict.fromkeys(added))
    if added:
        quoted = [i for i, line in enumerate(lines) if (m := INCLUDE_LINE.match(line)) and m.group(1) == '"']
        # After the file's own header (a source's first include) and among the other quoted includes, which the
        # formatter then sorts within their block.
        if len(quoted) > 1 or (quoted and not name.endswith(".cpp")):
            at = quoted[-1] + 1
            lines[at:at] = ['#include "%s"' % h for h in added]
        elif quoted:
            at = quoted[0] + 1
            lines[at:at] = [""] + ['#include "%s"' % h for h in added]
        else:
            angled = [i for i, line in enumerate(lines) if INCLUDE_LINE.match(line)]
            at = angled[-1] + 1 if angled else next((i + 1 for i, l in enumerate(lines) if l == "#pragma once"), 0)
            lines[at:at] = [""] + ['#include "%s"' % h for h in added]

    body = "\n".join(lines)
    declarations = []
    for text in dict.fromkeys(entry["declare"]):
        plain = re.match(r"^(?:template <[^>]*> )?(?:class|struct|union) (\w+);$", text)
        if plain and re.search(r"^\s*(?:template <[^>]*>\s*)?(?:class|struct|union|enum class|enum) %s\b" % plain.group(1), body, re.M):
            continue
        if text in lines:
            continue
        declarations.append(text)
    if declarations:
        lines = declare(lines, declarations)

    if lines == original:
        return False
    with open(path, "w") as out:
        out.write("\n".join(lines))
    return True


def declared_name(line):
    """The class that a forward declaration names, in its namespace or not."""
    return re.sub(r"\s*\}$", "", line).rstrip(";").split()[-1].rstrip(";")


def declare(lines, declarations):
    """Puts forward declarations after the last include, or beside those already there; a namespace's go into the
    file's first block of that namespace when there is one."""
    plain = [d for d in declarations if not d.startswith("namespace ")]
    spaced = {}
    for d in declarations:
        match = re.match(r"^namespace (\w+) \{ (.*) \}$", d)
        if match:
            spaced.setdefault(match.group(1), []).append(match.group(2))
    last_include = max((i for i, line in enumerate(lines) if INCLUDE_LINE.match(line)), default=None)
    start = (last_include + 1) if last_include is not None else next(
        (i + 1 for i, line in enumerate(lines) if line == "#pragma once"), 0)
    # The first line of code after the includes.
    first = start
    while first < len(lines) and (not lines[first].strip() or lines[first].startswith("#")):
        first += 1
    for space in list(spaced):
        opener = next((i for i in range(first, len(lines)) if lines[i] == "namespace %s {" % space), None)
        if opener is not None:
            at = opener + 1
            while at < len(lines) and not lines[at].strip():
                at += 1
            lines[at:at] = spaced.pop(space) + ([""] if not FORWARD_LINE.match(lines[at].strip()) else [])
    block = plain + ["namespace %s {\n%s\n}  // namespace %s" % (s, "\n".join(d), s) for s, d in spaced.items()]
    if not block:
        return lines
    at = first
    if at < len(lines) and FORWARD_LINE.match(lines[at].strip()):
        while at < len(lines) and FORWARD_LINE.match(lines[at].strip()):
            at += 1
        # Into the block of declarations already there, kept in order if it was.
        there = lines[first:at]
        merged = there + plain
        if there == sorted(there, key=declared_name):
            merged.sort(key=declared_name)
        lines[first:at] = merged
        at = first + len(merged)
        lines[at:at] = block[len(plain):]
    else:
        while at > start and lines[at - 1].startswith("//"):
            at -= 1
        lines[at:at] = block + [""]
    return lines


# Objects ------------------------------------------------------------------------------------------------------------


def resolved(header, includer, folders):
    """The project file that an include of `includer` names, or None."""
    for base in [os.path.dirname(os.path.join(ROOT, includer))] + folders:
        if os.path.isfile(os.path.join(base, header)):
            return project_file(os.path.join(base, header))
    return None


def used_includes(name, advice, errors, folders):
    """The project headers that a file uses directly: those that it includes and the analyser leaves, with those that
    it uses through another header (the analyser's advice to include them). A file that was not analysed uses all
    that it includes."""
    entry = advice.get(name, new_advice())
    removed = {header for header, _ in entry["remove"]} if name not in errors else set()
    written = [h for h in project_includes(name, folders) if h not in removed]
    names = written + [header for header, _ in entry["add"]]
    return {r for r in (resolved(h, name, folders) for h in names) if r}


def object_dependencies(build):
    """Each object of the build with the project files that ninja recorded it as reading."""
    listing = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True, check=True).stdout
    objects, current = {}, None
    for line in listing.splitlines():
        if line and not line[0].isspace():
            current = line.split(":", 1)[0]
            objects[current] = set()
        elif line.strip() and current is not None:
            name = project_file(os.path.join(build, line.strip()))
            if name:
                objects[current].add(name)
    return objects


def source_of(target):
    """The source that an object is compiled from: CMakeFiles/game.dir/src/a/b.cpp.o is src/a/b.cpp, and
    tests/CMakeFiles/tests.dir/__/tools/c.cpp.o is tools/c.cpp."""
    match = re.match(r"(.*?)CMakeFiles/[^/]+\.dir/(.+)\.o$", target)
    return match and os.path.normpath(match.group(1) + match.group(2).replace("__/", "../"))


def objects_report(build, advice, errors, folders, paths):
    """Prints, for each object, the project headers that it reads although no chain of used includes leads to them
    from its source, each with a header that brought it; returns the count of such cases."""
    graph = {}

    def uses(name):
        if name not in graph:
            graph[name] = used_includes(name, advice, errors, folders)
        return graph[name]

    cases, flagged, through = 0, 0, {}
    objects = object_dependencies(build)
    for target in sorted(objects):
        source = source_of(target)
        if not source or source not in objects[target] or not wanted(source, paths):
            continue
        read = objects[target]
        # What the precompiled header brings is the build's, not the source's.
        reached = {source} | {f for f in read if f.startswith("cmake" + os.sep)}
        waiting = list(reached)
        while waiting:
            for header in uses(waiting.pop()):
                if header in read and header not in reached:
                    reached.add(header)
                    waiting.append(header)
        unneeded = sorted(read - reached)
        if not unneeded:
            continue
        flagged += 1
        cases += len(unneeded)
        print(target)
        for header in unneeded:
            # An includer that is in this object, reached if one is.
            includers = [f for f in read if f != header and header in {resolved(h, f, folders)
                                                                        for h in project_includes(f, folders)}]
            includers.sort(key=lambda f: (f not in reached, f))
            by = includers[0] if includers else "?"
            through[(by, header)] = through.get((by, header), 0) + 1
            print("  %s (included by %s)" % (header, by))
    print("\nBy include, the objects that it brings an unneeded header into:")
    for (by, header), count in sorted(through.items(), key=lambda item: (-item[1], item[0])):
        print("  %4d  %s -> %s" % (count, by, header))
    print("%d of %d objects read a project header that their source uses nothing of, %d cases" % (
        flagged, sum(1 for t in objects if source_of(t) in objects[t]), cases))
    return cases


# Main ---------------------------------------------------------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("paths", nargs="*", help="files or folders to report on (every one by default)")
    parser.add_argument("--apply", action="store_true", help="edit the files as advised, then format them")
    parser.add_argument("--logs", help="keep the analyser's output in this folder")
    parser.add_argument("--reuse", help="read the analyser's output kept in this folder where neither the file nor "
                        "what it includes changed since, and keep there what is analysed again")
    parser.add_argument("--advice", action="store_true",
                        help="print what to add and declare too, not only removals; with --apply, make those edits too")
    parser.add_argument("--objects", action="store_true",
                        help="analyse every file, then report each object's headers that nothing of its source uses")
    args = parser.parse_args()
    paths = [os.path.relpath(os.path.realpath(p), ROOT) for p in args.paths]
    # The objects' report needs every file's verdicts; its paths only choose the objects shown.
    shown_objects, paths = (paths, []) if args.objects else (None, paths)
    build = os.path.join(ROOT, os.environ.get("BUILD", "build-dev"))
    jobs = int(os.environ.get("JOBS", "3"))
    database = os.path.join(build, "compile_commands.json")
    if not os.path.isfile(database):
        sys.exit("No %s: configure the build first" % os.path.relpath(database, ROOT))
    with open(database) as stream:
        entries = [e for e in json.load(stream) if project_file(e["file"])]
    folders = sorted({w[2:] for e in entries for w in shlex.split(e["command"]) if w.startswith("-I")})
    logs = args.reuse or args.logs

    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "compat.h"), "w") as out:
            out.write(COMPAT)
        advice, errors, covered = {}, {}, set()

        def analyse(jobs_list):
            # Kept output is read back while the file and all that it includes are older than it.
            kept = {job[0] for job in jobs_list if args.reuse and not stale(job[0], job[3], folders)}
            with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
                fresh = dict(pool.map(run, [job for job in jobs_list if job[0] not in kept]))
            results = []
            for name, _, _, log in jobs_list:
                if name in kept:
                    with open(log) as stream:
                        fresh[name] = stream.read()
                results.append((name, fresh[name]))
            return results

        def log_of(name):
            return os.path.join(logs, name.replace(os.sep, "_") + ".txt") if logs else None

        sources = []
        for entry in entries:
            name = project_file(entry["file"])
            if not wanted(name, paths):
                continue
            words = shlex.split(entry["command"])
            sources.append((name, entry["directory"], analyser_command(words, work), log_of(name)))
        for name, text in analyse(sources):
            files, error = parse(text, advice, folders)
            covered |= files
            if error and name not in files:
                errors[name] = error

        listed = sorted(os.path.relpath(os.path.join(folder, file), ROOT)
                        for top in ("src", "tools", "tests")
                        for folder, _, files in os.walk(os.path.join(ROOT, top))
                        for file in files if file.endswith(".h"))
        flags = header_flags(entries)
        alone = [h for h in listed if h not in covered and wanted(h, paths)]
        headers = []
        for name in alone:
            command = analyser_command(["clang++"] + flags + ["-Wno-pragma-once-outside-header", "-x", "c++",
                                                              os.path.join(ROOT, name)], work)
            headers.append((name, ROOT, command, log_of(name)))
        for name, text in analyse(headers):
            files, error = parse(text, advice, folders)
            if error and name not in files:
                errors[name] = error

    if args.objects:
        return 1 if objects_report(build, advice, errors, folders, shown_objects) else 0

    total = declarations = 0
    changed = []
    for name in sorted(advice):
        if not wanted(name, paths):
            continue
        entry = advice[name]
        if not (entry["remove"] or entry["undeclare"] or (args.advice and (entry["add"] or entry["declare"]))):
            continue
        if args.apply:
            if apply(name, entry):
                changed.append(name)
            continue
        print(name)
        for header, line in entry["remove"]:
            print("  - %s%s" % (header, " (line %d)" % line if line else ""))
        for text, line in entry["undeclare"]:
            print("  - %s%s" % (text, " (line %d)" % line if line else ""))
        if args.advice:
            for header, why in entry["add"]:
                print("  + %s%s" % (header, "  // " + why if why else ""))
            for text in entry["declare"]:
                print("  + %s" % text)
        total += len(entry["remove"])
        declarations += len(entry["undeclare"])
    by_hand = checked_by_hand()
    hand_checked = []
    for name in sorted(errors):
        if not wanted(name, paths):
            continue
        if name in by_hand:
            listed, present = by_hand[name]["includes"], project_includes(name, folders)
            if sorted(listed) == sorted(present):
                hand_checked.append(name)
                continue
            changes = ["+" + h for h in present if h not in listed] + ["-" + h for h in listed if h not in present]
            errors[name] += "; its includes differ from those checked by hand: " + " ".join(changes)
        print("not analysed: %s (%s)" % (name, errors[name]))
    for name in hand_checked:
        print("checked by hand: %s (%s)" % (name, by_hand[name]["reason"]))
    for name in sorted(by_hand):
        if wanted(name, paths) and name not in errors and (name in advice or name in covered):
            print("analysed, so no longer to be checked by hand: %s" % name)

    if args.apply:
        if changed:
            subprocess.run(["clang-format-16", "-i"] + [os.path.join(ROOT, n) for n in changed], check=True)
        print("\n".join(changed))
        print("%d files edited" % len(changed))
        return 0
    shown = [n for n in errors if wanted(n, paths) and n not in hand_checked]
    print("%d removable includes of the project's headers, %d removable forward declarations, %d files not analysed, "
          "%d checked by hand" % (total, declarations, len(shown), len(hand_checked)))
    return 1 if total or shown else 0


if __name__ == "__main__":
    sys.exit(main())
