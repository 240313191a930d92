# Sourced by the tests with a window: where a window stands, and whether a message box stands whole
# and centred on the 800 x 600 screen, as it must with no window manager to put it there.

# The place and size of a window on the screen: sets x, y, w and h.
place() {
    eval "$(xwininfo -id "$1" | sed -n -e "s/^ *Absolute upper-left X: *\(-*[0-9]*\)$/x=\1/p" \
        -e "s/^ *Absolute upper-left Y: *\(-*[0-9]*\)$/y=\1/p" -e "s/^ *Width: *\([0-9]*\)$/w=\1/p" \
        -e "s/^ *Height: *\([0-9]*\)$/h=\1/p")"
}

# whole_and_centred <box> <its name for the message>: true when it is; else says where it is.
whole_and_centred() {
    place "$1"
    if [ $x -lt 0 ] || [ $y -lt 0 ] || [ $((x + w)) -gt 800 ] || [ $((y + h)) -gt 600 ] ||
       [ $((2 * x + w - 800)) -gt 2 ] || [ $((2 * x + w - 800)) -lt -2 ]; then
        echo "the box $2 is at $x,$y, $w x $h: not whole and centred on the 800 x 600 screen" >&2
        return 1
    fi
}
