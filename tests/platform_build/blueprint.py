"""A reader of Blueprint files (Android.bp) for the checks in this folder: modules with their
properties, variables, and the + of strings and lists. Enough for the files of this project,
not a replacement for Soong's own parser."""

import re

TOKEN = re.compile(r"""
    (?P<space>\s+|//[^\n]*|/\*.*?\*/)
  | (?P<string>"(?:[^"\\]|\\.)*")
  | (?P<number>-?\d+)
  | (?P<name>[A-Za-z_][A-Za-z0-9_.]*)
  | (?P<op>\+=|[{}\[\]:,=+()])
""", re.VERBOSE | re.DOTALL)


class BlueprintError(Exception):
    pass


def tokens(text, path):
    position = 0
    line = 1
    while position < len(text):
        m = TOKEN.match(text, position)
        if not m:
            raise BlueprintError("%s:%d: unexpected %r" % (path, line, text[position]))
        if m.lastgroup != "space":
            yield m.lastgroup, m.group(), line
        line += m.group().count("\n")
        position = m.end()
    yield "end", "", line


class Parser:
    def __init__(self, text, path):
        self.path = path
        self.tokens = list(tokens(text, path))
        self.at = 0
        self.variables = {}

    def peek(self):
        return self.tokens[self.at]

    def take(self, kind=None, value=None):
        token = self.tokens[self.at]
        if (kind and token[0] != kind) or (value and token[1] != value):
            raise BlueprintError("%s:%d: expected %s, found %r" % (
                self.path, token[2], value or kind, token[1]))
        self.at += 1
        return token

    def modules(self):
        found = []
        while self.peek()[0] != "end":
            name = self.take("name")[1]
            if self.peek()[1] in ("=", "+="):
                op = self.take()[1]
                value = self.expression()
                self.variables[name] = (self.variables[name] + value if op == "+=" else value)
            else:
                self.take("op", "{")
                found.append((name, self.properties("}")))
        return found

    def properties(self, close):
        props = {}
        while self.peek()[1] != close:
            key = self.take("name")[1]
            self.take("op", ":")
            props[key] = self.expression()
            if self.peek()[1] != close:
                self.take("op", ",")
        self.take("op", close)
        return props

    def expression(self):
        value = self.value()
        while self.peek()[1] == "+":
            self.take()
            value = value + self.value()
        return value

    def value(self):
        kind, text, line = self.take()
        if kind == "string":
            return re.sub(r"\\(.)", r"\1", text[1:-1])
        if kind == "number":
            return int(text)
        if kind == "name":
            if text in ("true", "false"):
                return text == "true"
            if text not in self.variables:
                raise BlueprintError("%s:%d: unknown variable %s" % (self.path, line, text))
            return self.variables[text]
        if text == "[":
            items = []
            while self.peek()[1] != "]":
                items.append(self.expression())
                if self.peek()[1] != "]":
                    self.take("op", ",")
            self.take("op", "]")
            return items
        if text == "{":
            return self.properties("}")
        raise BlueprintError("%s:%d: unexpected %r" % (self.path, line, text))


def read_modules(path):
    """[(module type, properties)] of the Blueprint file at path."""
    with open(path) as f:
        return Parser(f.read(), path).modules()


def module_srcs(modules, name):
    """The srcs of the module called name, its defaults' first (as Soong merges them)."""
    by_name = {props.get("name"): props for _, props in modules}
    if name not in by_name:
        raise BlueprintError("no module named %s" % name)

    def srcs(props, seen):
        found = []
        for default in props.get("defaults", []):
            if default in seen or default not in by_name:
                raise BlueprintError("defaults %s of %s not found" % (default, props["name"]))
            found += srcs(by_name[default], seen | {default})
        return found + props.get("srcs", [])

    return srcs(by_name[name], {name})
