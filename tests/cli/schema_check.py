"""Checks JSON files against data/design.schema.json with the parts of JSON Schema the schema uses
(type, enum, const, properties, required, additionalProperties, items, prefixItems, min/maxItems,
minimum, exclusiveMinimum, maximum, minLength, pattern, $ref, allOf, anyOf, oneOf). No validator
package is installed; this keeps the schema and the descriptions the program writes in step.

usage: schema_check.py SCHEMA FILE...   (exit 1 with the first fault of each faulty file)"""
import json
import re
import sys

TYPES = {"object": dict, "array": list, "string": str, "boolean": bool, "null": type(None)}


def is_type(value, name):
    if name == "integer":
        return isinstance(value, int) and not isinstance(value, bool)
    if name == "number":
        return isinstance(value, (int, float)) and not isinstance(value, bool)
    return isinstance(value, TYPES[name])


def faults(value, schema, root, path):
    if "$ref" in schema:
        target = root
        for part in schema["$ref"].lstrip("#/").split("/"):
            target = target[part]
        yield from faults(value, target, root, path)
    if "type" in schema:
        names = schema["type"] if isinstance(schema["type"], list) else [schema["type"]]
        if not any(is_type(value, n) for n in names):
            yield f"{path}: not {schema['type']}"
            return
    if "enum" in schema and value not in schema["enum"]:
        yield f"{path}: not one of {schema['enum']}"
    if "const" in schema and value != schema["const"]:
        yield f"{path}: not {schema['const']}"
    for sub in schema.get("allOf", []):
        yield from faults(value, sub, root, path)
    if "anyOf" in schema and not any(not list(faults(value, s, root, path)) for s in schema["anyOf"]):
        yield f"{path}: matches none of anyOf"
    if "oneOf" in schema and sum(not list(faults(value, s, root, path)) for s in schema["oneOf"]) != 1:
        yield f"{path}: matches not exactly one of oneOf"
    if isinstance(value, dict):
        for name in schema.get("required", []):
            if name not in value:
                yield f"{path}.{name}: missing"
        properties = schema.get("properties", {})
        extra = schema.get("additionalProperties", True)
        for name, item in value.items():
            if name in properties:
                yield from faults(item, properties[name], root, f"{path}.{name}")
            elif extra is False:
                yield f"{path}.{name}: not in the schema"
            elif isinstance(extra, dict):
                yield from faults(item, extra, root, f"{path}.{name}")
    if isinstance(value, list):
        if len(value) < schema.get("minItems", 0) or len(value) > schema.get("maxItems", len(value)):
            yield f"{path}: {len(value)} items"
        prefix = schema.get("prefixItems", [])
        for i, item in enumerate(value):
            sub = prefix[i] if i < len(prefix) else schema.get("items")
            if sub is not None:
                yield from faults(item, sub, root, f"{path}[{i}]")
    if is_type(value, "number"):
        if "minimum" in schema and value < schema["minimum"] or "maximum" in schema and value > schema["maximum"]:
            yield f"{path}: {value} out of range"
        if "exclusiveMinimum" in schema and value <= schema["exclusiveMinimum"]:
            yield f"{path}: {value} not above {schema['exclusiveMinimum']}"
    if isinstance(value, str):
        if len(value) < schema.get("minLength", 0) or ("pattern" in schema and not re.search(schema["pattern"], value)):
            yield f"{path}: {value!r} not allowed"


schema = json.load(open(sys.argv[1]))
failed = False
for name in sys.argv[2:]:
    first = next(faults(json.load(open(name)), schema, schema, "$"), None)
    if first:
        print(f"{name}: {first}")
        failed = True
sys.exit(1 if failed else 0)
