# What a window manager sends when the user clicks a window's close box: WM_DELETE_WINDOW. Ends once the
# X server has handled the request, with exit code 1 when it could not be sent: a server that finds a
# client gone drops the requests it had not yet read from it, so a close flushed just before this
# program ended was lost now and then on a busy server, and the window never heard it.
#
#   python3 wmclose.py <window id, hex>
#   python3 wmclose.py --serve      answers the requests read from stdin, each on a line of stdout, so that
#                                   a test that closes and looks for many windows starts no program for
#                                   each (on a busy machine each start costs a good part of a second):
#       close <id>                  the close sent: "sent" once handled, else "failed"
#       find <name>                 the viewable top-level windows of that name: their ids, or "none"
#       gone <id>                   "yes" when the window is no more or not viewable, else "no"
#       focus                       the id of the window that has the keyboard
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 24)]
# An X error (the window is gone) is counted here instead of ending the program in Xlib's way.
errors = []
ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
onerror = ErrorHandler(lambda display, event: errors.append(1) or 0)
x.XSetErrorHandler.argtypes = [ErrorHandler]
x.XSetErrorHandler(onerror)
display = x.XOpenDisplay(None)
if not display:
    sys.exit("wmclose: no X display to send the close on")


def close(window):
    """Sends the close to the window (an int); true once the server has handled it."""
    del errors[:]
    event = ClientMessage(type=33, window=window, format=32)
    event.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    sent = x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x.XSync(display, 0)     # a round trip: the server has read and handled the close
    return sent and not errors


x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]


class Attributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)), ctypes.POINTER(ctypes.c_uint)]
x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Attributes)]
x.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)]
x.XFree.argtypes = [ctypes.c_void_p]


def viewable(window):
    attributes = Attributes()
    return x.XGetWindowAttributes(display, window, ctypes.byref(attributes)) != 0 and attributes.map_state == 2


def find(name):
    """The viewable top-level windows named name."""
    root, parent, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_uint()
    children = ctypes.POINTER(ctypes.c_ulong)()
    found = []
    if x.XQueryTree(display, x.XDefaultRootWindow(display), ctypes.byref(root), ctypes.byref(parent),
                    ctypes.byref(children), ctypes.byref(count)):
        for i in range(count.value):
            title = ctypes.c_char_p()
            if x.XFetchName(display, children[i], ctypes.byref(title)) and title.value is not None:
                if title.value.decode("utf-8", "replace") == name and viewable(children[i]):
                    found.append("0x%x" % children[i])
                x.XFree(title)
        if children:
            x.XFree(children)
    return found


def answer(request):
    what, _, rest = request.strip().partition(" ")
    if what == "close":
        return "sent" if close(int(rest, 16)) else "failed"
    if what == "find":
        return " ".join(find(rest)) or "none"
    if what == "gone":
        return "no" if viewable(int(rest, 16)) else "yes"
    if what == "focus":
        focus, revert = ctypes.c_ulong(), ctypes.c_int()
        x.XGetInputFocus(display, ctypes.byref(focus), ctypes.byref(revert))
        return "0x%x" % focus.value
    return "unknown request: " + request.strip()


if sys.argv[1] == "--serve":
    for line in sys.stdin:
        print(answer(line), flush=True)
elif not close(int(sys.argv[1], 16)):
    sys.exit("wmclose: the close could not be sent to the window %s" % sys.argv[1])
