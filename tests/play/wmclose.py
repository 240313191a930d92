# What a window manager sends when the user clicks a window's close box: WM_DELETE_WINDOW. Ends once the
# X server has handled the request, with exit code 1 when it could not be sent: a server that finds a
# client gone drops the requests it had not yet read from it, so a close flushed just before this
# program ended was lost now and then on a busy server, and the window never heard it.
#
#   python3 wmclose.py <window id, hex>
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
window = int(sys.argv[1], 16)
event = ClientMessage(type=33, window=window, format=32)
event.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
sent = x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XSync(display, 0)     # a round trip: the server has read and handled the close
if not sent or errors:
    sys.exit("wmclose: the close could not be sent to the window %s" % sys.argv[1])
