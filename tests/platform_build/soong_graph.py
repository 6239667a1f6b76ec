"""A reader of the build.ninja that Soong's soong_build writes: its variables, and its build
statements grouped by the module variant that Soong wrote them for (each group opens with
Soong's comment block "# Module: ... # Variant: ... # Type: ... # Defined: ..."). Enough of
Ninja's syntax for Soong's output, not a replacement for Ninja's own parser."""

import re

ERROR_RULE = "g.android.Error"


class Build:
    def __init__(self, rule, outputs, inputs, implicit, order_only):
        self.rule = rule
        self.outputs = outputs
        self.inputs = inputs
        self.implicit = implicit
        self.order_only = order_only
        self.variables = {}


class Module:
    """One variant of one module, as Soong wrote it."""

    def __init__(self, name):
        self.name = name
        self.variant = ""
        self.type = ""
        self.defined = ""
        self.builds = []


class Graph:
    def __init__(self, variables, modules):
        self.variables = variables
        self.modules = modules

    def variants(self, name):
        return [m for m in self.modules if m.name == name]

    def error_rules(self):
        """[(module, variant, message)] of every build statement that only reports an error."""
        return [(m.name, m.variant, self.expand(b.variables.get("error", ""), b))
                for m in self.modules for b in m.builds if b.rule == ERROR_RULE]

    def expand(self, text, build=None):
        """text with every $name and ${name} replaced, the build's own variables first."""
        def value(name, depth):
            if build is not None and name in build.variables:
                found = build.variables[name]
            else:
                found = self.variables.get(name, "")
            return expand(found, depth + 1)

        def expand(text, depth=0):
            if depth > 50:
                raise ValueError("variables nest too deep in %r" % text)
            return re.sub(r"\$([$ :\n])|\$\{([^}]*)\}|\$([A-Za-z0-9_-]+)",
                          lambda m: m.group(1) or value(m.group(2) or m.group(3), depth), text)

        return expand(text)


def logical_lines(text):
    """Lines with Ninja's $-newline continuations joined, as (indented, line)."""
    pending = ""
    for raw in text.split("\n"):
        piece = raw.lstrip(" ") if pending else raw
        trailing = len(piece) - len(piece.rstrip("$"))
        if trailing % 2 == 1:
            pending += piece[:-1]
            continue
        line = pending + piece
        pending = ""
        yield line.startswith(" "), line.strip()


def unescape(text):
    return re.sub(r"\$([$ :])", r"\1", text)


def split_paths(text):
    """Ninja's path list: split at unescaped spaces."""
    return [unescape(p) for p in re.split(r"(?<!\$) +", text.strip()) if p]


def parse_build(line):
    body = line[len("build "):]
    match = re.search(r"(?<!\$):", body)
    if not match:
        raise ValueError("build statement without a rule: %r" % line)
    outputs = split_paths(body[:match.start()])
    rest = body[match.end():].strip()
    order_only = []
    implicit = []
    if re.search(r"(?<!\$)\|\|", rest):
        rest, tail = re.split(r"(?<!\$)\|\|", rest, maxsplit=1)
        order_only = split_paths(tail)
    if re.search(r"(?<!\$)\|", rest):
        rest, tail = re.split(r"(?<!\$)\|", rest, maxsplit=1)
        implicit = split_paths(tail)
    words = split_paths(rest)
    return Build(words[0], outputs, words[1:], implicit, order_only)


HEADER = re.compile(r"# (Module|Variant|Type|Defined): +(.*)$")


def parse(text):
    variables = {}
    modules = []
    module = None
    block = None  # the build statement or rule that indented lines belong to
    for indented, line in logical_lines(text):
        if not line:
            continue
        if line.startswith("#"):
            header = HEADER.match(line)
            if header and header.group(1) == "Module":
                module = Module(header.group(2))
                modules.append(module)
            elif header and module is not None:
                setattr(module, header.group(1).lower(), header.group(2))
            elif line.startswith("# # #"):
                module = None
            continue
        if indented:
            if isinstance(block, Build):
                key, _, value = line.partition("=")
                block.variables[key.strip()] = value.strip()
            continue
        if line.startswith("build "):
            block = parse_build(line)
            if module is not None:
                module.builds.append(block)
        elif re.match(r"(rule|pool|default|include|subninja) ", line):
            block = None
        else:
            key, sep, value = line.partition("=")
            if sep:
                variables[key.strip()] = value.strip()
            block = None
    return Graph(variables, modules)


def read(path):
    with open(path) as f:
        return parse(f.read())
