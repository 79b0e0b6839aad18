import collections
import ctypes
import sys

# The structures of <seqscan/seqscan.h>, field for field.
class Text(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int), ("bytes", ctypes.c_void_p),
                ("size", ctypes.c_size_t), ("offset", ctypes.c_uint64)]

class Sequence(ctypes.Structure):
    _fields_ = [("code", ctypes.c_int), ("name", ctypes.c_char_p),
                ("offset", ctypes.c_uint64), ("size", ctypes.c_uint64),
                ("block", ctypes.c_int), ("environment", ctypes.c_int),
                ("placement", ctypes.c_int), ("values", ctypes.c_void_p),
                ("value_count", ctypes.c_size_t),
                ("description", ctypes.c_void_p), ("description_size", ctypes.c_size_t),
                ("listing", ctypes.c_void_p), ("listing_size", ctypes.c_size_t)]

class Problem(ctypes.Structure):
    _fields_ = [("offset", ctypes.c_uint64), ("message", ctypes.c_char_p),
                ("report", ctypes.c_void_p), ("report_size", ctypes.c_size_t)]

OnText = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(Text))
OnSequence = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(Sequence))
OnProblem = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(Problem))

class Callbacks(ctypes.Structure):
    _fields_ = [("user", ctypes.c_void_p), ("text", OnText), ("sequence", OnSequence),
                ("warning", OnProblem), ("fatal", OnProblem)]

class Result(ctypes.Structure):
    _fields_ = [("status", ctypes.c_int), ("error", ctypes.c_int), ("size", ctypes.c_uint64)]

document = sys.argv[1]
lib = ctypes.CDLL(sys.argv[2] if len(sys.argv) > 2 else "libseqscan.so.1")
lib.seqscan_parser_new.restype = ctypes.c_void_p
lib.seqscan_parser_new.argtypes = [ctypes.POINTER(Callbacks), ctypes.c_size_t]
lib.seqscan_read_file.restype = Result
lib.seqscan_read_file.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
lib.seqscan_parser_free.argtypes = [ctypes.c_void_p]
if not lib.seqscan_check_version(1, 1):
    sys.exit("libseqscan 1.1 or later is needed")

text = bytearray()
names = collections.Counter()

def on_text(user, t):
    text.extend(ctypes.string_at(t[0].bytes, t[0].size))
    return 0  # SEQSCAN_CONTINUE

def on_sequence(user, s):
    names[s[0].name.decode("latin-1")] += 1
    return 0

def on_fatal(user, p):
    print(p[0].message.decode("latin-1"), file=sys.stderr)
    return 0

callbacks = Callbacks(None, OnText(on_text), OnSequence(on_sequence),
                      OnProblem(), OnProblem(on_fatal))
parser = lib.seqscan_parser_new(ctypes.byref(callbacks), ctypes.sizeof(callbacks))
result = lib.seqscan_read_file(parser, document.encode())
lib.seqscan_parser_free(parser)
for name, count in sorted(names.items()):
    print(f"{name:10} {count}")
print(f"{len(text.split())} words, {result.size} bytes")
sys.exit(0 if result.status == 0 else 1)
