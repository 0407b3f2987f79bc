#!/usr/bin/python3
"""Checks a translated Metal stage against the Metal Shading Language's own rules.

Usage: metal_reference.py (<metal source> <layout text> <spirv-cross MSL of the same stage>)...

The offsets of struct Constants' members are computed here from MSL's size and alignment
table and must equal the offsets the layout text gives (in 4-byte units). With spirv-cross's
translation of the same stage, the uniform names, the vertex input names and the texture names
in slot order must agree. Prints each difference; exits 1 when there is one.
"""
import re
import sys

# MSL scalar and vector types: (size, alignment) in bytes.
MSL = {
    "float": (4, 4), "int": (4, 4), "uint": (4, 4), "bool": (1, 1),
    "float2": (8, 8), "float3": (16, 16), "float4": (16, 16),
    "int2": (8, 8), "int3": (16, 16), "int4": (16, 16),
    "float2x2": (16, 8), "float3x3": (48, 16), "float4x4": (64, 16),
}


def structs(source):
    found = {}
    for name, body in re.findall(r"struct (\w+)\s*\{(.*?)\};", source, re.S):
        members = []
        for line in body.split(";"):
            match = re.match(r"\s*(\w+)\s+(\w+)(?:\[(\d+)\])?\s*$", line)
            if match:
                members.append((match.group(1), match.group(2), int(match.group(3) or 0)))
        found[name] = members
    return found


def measure(type_name, known):
    if type_name in MSL:
        return MSL[type_name]
    offset, alignment = 0, 1
    for member_type, _, count in known[type_name]:
        size, align = measure(member_type, known)
        offset = (offset + align - 1) // align * align + size * max(count, 1)
        alignment = max(alignment, align)
    return (offset + alignment - 1) // alignment * alignment, alignment


def offsets(type_name, known, prefix="", base=0):
    """Name -> byte offset for every leaf of the structure, as the layout text names them."""
    result, offset = {}, 0
    for member_type, name, count in known[type_name]:
        size, align = measure(member_type, known)
        offset = (offset + align - 1) // align * align
        stride = (size + align - 1) // align * align
        for i in range(max(count, 1)):
            label = prefix + name + (f"[{i}]" if count else "")
            at = base + offset + i * stride
            if member_type in MSL:
                result[label] = at
            else:
                result.update(offsets(member_type, known, label + ".", at))
        offset += stride * max(count, 1)
    return result


def layout_constants(layout):
    part = layout.split("#")[1] if layout.count("#") >= 2 else ""
    fields = [f for f in part.split(";") if f != ""]
    entries, i = {}, 0
    while i + 1 < len(fields):
        name, offset = fields[i], int(fields[i + 1])
        i += 2
        if i < len(fields) and fields[i][:1].isdigit():
            i += 1
        if not name.startswith("_t_"):
            entries[name] = offset
    return entries


def plain(name):
    """A name without the marks either side adds to a word the language reserves."""
    return re.sub(r"^_|_$|0$", "", name)


def textures(source, pattern):
    return [name for name, _ in sorted(re.findall(pattern, source), key=lambda t: int(t[1]))]


def check(source_path, layout_path, reference_path):
    source = open(source_path).read()
    layout = open(layout_path).read()
    problems = []
    known = structs(source)
    computed = offsets("Constants", known) if "Constants" in known else {}
    # The layout text keeps the source's names; the Metal source marks reserved words with "_".
    for name in list(computed):
        source_name = re.sub(r"_(?=$|[.\[])", "", name)
        if source_name != name and source_name not in computed:
            computed[source_name] = computed.pop(name)
    given = layout_constants(layout)
    for name, offset in given.items():
        if name not in computed:
            problems.append(f"{name}: in the layout text but not in struct Constants")
        elif computed[name] != offset * 4:
            problems.append(f"{name}: layout offset {offset * 4} bytes, MSL places it at {computed[name]}")
    for name in computed:
        if name not in given:
            problems.append(f"{name}: in struct Constants but not in the layout text")
    if reference_path:
        reference = open(reference_path).read()
        ours = {plain(name) for _, name, _ in known.get("Constants", [])}
        theirs = {plain(name) for _, name, _ in structs(reference).get("buf", [])
                  if not re.fullmatch(r"_m\d+_pad\d*", name)} - {"empty"}
        if ours != theirs:
            problems.append(f"uniforms {sorted(ours)} but spirv-cross has {sorted(theirs)}")
        our_inputs = [plain(name) for _, name, _ in known.get("VS_INPUT", [])]
        their_inputs = [plain(n) for n in re.findall(r"(\w+) \[\[attribute\(\d+\)\]\]", reference)]
        if "VS_INPUT" in known and our_inputs != their_inputs:
            problems.append(f"inputs {our_inputs} but spirv-cross has {their_inputs}")
        ours_t = textures(source, r"texture2d<float, access::sample> (\w+) \[\[texture\((\d+)\)\]\]")
        theirs_t = textures(reference, r"texture2d<float> (\w+) \[\[texture\((\d+)\)\]\]")
        ours_t, theirs_t = [plain(n) for n in ours_t], [plain(n) for n in theirs_t]
        if ours_t != theirs_t:
            problems.append(f"textures {ours_t} but spirv-cross has {theirs_t}")
    return problems


def main():
    arguments = sys.argv[1:]
    failed = False
    for i in range(0, len(arguments), 3):
        group = arguments[i:i + 3]
        for problem in check(group[0], group[1], group[2] if len(group) > 2 else None):
            print(f"{group[0]}: {problem}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
