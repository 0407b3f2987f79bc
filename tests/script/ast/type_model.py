"""A model of the Orvex type rules: printing, structural equality, the conversion check and the
argument check. A type is (kind, [arguments], name, ref); classes map a name to (base name or
None, [interface names]); "Array" stands for the array extension class unless declared."""

FUNCTION_KINDS = (16, 17, 18)
NAMED_KINDS = (12, 13, 21)
KIND_NAMES = {0: "void", 1: "<>", 2: "<>", 23: "<>", 3: "any", 4: "bool", 5: "int", 6: "char", 7: "float",
              8: "double", 9: "long", 11: "string", 20: "type", 22: "byte"}


def kind_name(t):
    return t[2] if t[0] == 10 else KIND_NAMES.get(t[0], "")


def to_string(t, omit_ref=False, bare_type_value=False):
    kind, args, name, ref = t
    prefix = "ref " if ref and not omit_ref else ""
    joined = ",".join(to_string(a) for a in args)
    named = name + ("<" + joined + ">" if args else "")
    if kind == 12:
        return "object" if name == "null" else prefix + named
    if kind == 13:
        return named
    if kind == 14:
        return prefix + to_string(args[0]) + "[]" if len(args) == 1 else "Array"
    if kind in FUNCTION_KINDS:
        return prefix + {16: "FuncPtr<%s>", 17: "MemFuncPtr<%s>", 18: "Func<%s>"}[kind] % joined
    if kind == 19:
        return prefix + "range"
    if kind == 20:
        return name if bare_type_value else "Class<" + name + ">"
    if kind == 21:
        return prefix + (name or "IntPtr")
    return prefix + kind_name(t)


def types_equal(a, b):
    if a[0] != b[0] or len(a[1]) != len(b[1]):
        return False
    if not all(types_equal(x, y) for x, y in zip(a[1], b[1])):
        return False
    return a[0] not in NAMED_KINDS or a[2] == b[2] or (b[2] == "null" and a[2] == "object")


class Rules:
    def __init__(self, classes):
        self.classes = classes  # name -> (base, interfaces), bases declared first
        self.messages = []

    def definition(self, t):
        if t[0] not in (12, 13):
            return None
        if t[2] in self.classes:
            return t[2]
        return "<Array>" if t[2] == "Array" else None

    def derives(self, start, target):
        current = start
        while current is not None and target is not None:
            if current == target:
                return True
            if current == "<Array>":
                return False
            base, interfaces = self.classes[current]
            if target in interfaces:
                return True
            current = base
        return False

    def report(self, quiet, text, actual, expected):
        if not quiet:
            self.messages.append(text % (to_string(actual), to_string(expected)))

    def convert(self, e, a, quiet):
        if e[0] == 12 and e[2] in ("object", "pobject") and (a[0] in (14, 18) or (a[0] == 21 and e[2] == "pobject")):
            return True
        if a[2] == "null" and e[0] in (12, 14, 18, 21):
            return True
        if e[0] == 12 and a[0] == 14:
            if self.definition(e) == "<Array>":
                return True
            self.report(quiet, "unexpected type %s, expected %s", a, e)
            return False
        if (e[0] == a[0] or (e[0] == 5 and a[0] == 6)) and e[3] == a[3]:
            if e[0] in FUNCTION_KINDS:
                if len(e[1]) != len(a[1]):
                    self.report(quiet, "unexpected type %s, expected %s", a, e)
                    return False
                return all(self.convert(x, y, quiet) for x, y in zip(e[1], a[1]))
            if e[0] == 12:
                return self.convert_class(e, a, quiet)
            if e[0] == 14:
                fits = (len(e[1]) == 1 and len(a[1]) == 1 and e[1][0][0] == a[1][0][0]
                        and self.convert(e[1][0], a[1][0], True))
                if not fits:
                    self.report(quiet, "unexpected array type %s, expected %s", a, e)
                return fits
            return True
        self.report(quiet, "unexpected type %s, expected %s", a, e)
        return False

    def convert_class(self, e, a, quiet):
        de, da = self.definition(e), self.definition(a)
        fits = a[2] == "null" or a[2] == e[2] or (de is not None and da is not None and self.derives(da, de))
        same_count = len(e[1]) == len(a[1])
        direct_base = (de is not None and da is not None and da != "<Array>" and self.classes[da][0] == de)
        if e[2] == "object" or same_count or direct_base:
            result = fits
            if same_count:
                for x, y in zip(e[1], a[1]):
                    result = self.convert(x, y, quiet) and result
            if result:
                return True
        self.report(quiet, "can't convert object %s to expected %s", a, e)
        return False

    def arguments(self, f, args, quiet):
        if f[0] not in FUNCTION_KINDS:
            if not quiet:
                self.messages.append("tried call on non-function type")
            return False
        if len(f[1]) - 1 != len(args):
            if not quiet:
                self.messages.append("parameter count mismatch, expected %d, got %d" % (len(f[1]) - 1, len(args)))
            return False
        return all(self.convert(p, a, quiet) for p, a in zip(f[1], args))
