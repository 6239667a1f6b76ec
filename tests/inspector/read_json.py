#!/usr/bin/env python3
"""Reads a JSON document with Python's json module, as a user's script would, and prints it
flattened for the inspector's tests: one line per value, "PATH VALUE", where PATH joins the
keys and indices with dots, a list's length is printed as "PATH# N", and VALUE is the value
in JSON (floats as Python writes them, which read back as the same double). Exits 1, with
the reason, on anything a strict reader refuses: NaN or Infinity, a repeated key, bad UTF-8,
or text after the document."""
import json
import sys


def refuse_constant(name):
    raise ValueError(f"{name} is not JSON")


def unique_keys(pairs):
    keys = [key for key, _ in pairs]
    if len(set(keys)) != len(keys):
        raise ValueError(f"repeated key in {keys}")
    return dict(pairs)


def walk(path, value, out):
    if isinstance(value, dict):
        out.append(f"{path}{{}} {len(value)}")
        for key, item in value.items():
            walk(f"{path}.{key}" if path else key, item, out)
    elif isinstance(value, list):
        out.append(f"{path}# {len(value)}")
        for index, item in enumerate(value):
            walk(f"{path}.{index}", item, out)
    else:
        out.append(f"{path} {json.dumps(value)}")


def main():
    with open(sys.argv[1], "rb") as file:
        text = file.read().decode("utf-8")
    try:
        document = json.loads(text, parse_constant=refuse_constant,
                              object_pairs_hook=unique_keys)
    except ValueError as error:
        print(f"{sys.argv[1]}: {error}", file=sys.stderr)
        return 1
    out = []
    walk("", document, out)
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
