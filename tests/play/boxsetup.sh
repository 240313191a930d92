# Sourced by the tests that bring the updater and the installer to a box of theirs. The caller sets
# $work (a scratch folder) and gets:
#   refusing_updater <game directory built> <gorvpack>
#                  $work/game: the updater at 1.0.0.0 whose Music folder leads outside, to
#                  $work/outside; a local web server ($server) offers 1.0.1.0 with a song for that
#                  folder, so Update (200,167) ends in its error box "Error"
#   installer_folder <game directory built> <gorvpack> <head manifest> <default directory> <folder>
#                  the installer and its package in <folder>, offering to install into the directory;
#                  Install (200,220), then Install on the directory screen (300,295), refuses a folder
#                  of the system with the box "Error" and asks any other with "License Agreement"
. "$(dirname "$0")/webserver.sh"

# version_module <out> <gorvpack> <third part of the version>
version_module() {
    printf '63210\t1\n63211\t0\n63212\t%s\n63213\t0\n' "$3" > "$work/v.txt"
    echo "strings v.txt" > "$work/v.manifest"
    "$2" "$work/v.manifest" "$1" || exit 2
}

refusing_updater() {
    local site
    site=$work/site/download/files/gorvanel
    mkdir -p "$work/game" "$work/outside" "$site"
    cp "$1/update" "$1/Font.ttf" "$work/game/"
    version_module "$work/game/Tessarine.dll" "$2" 0
    printf '#!/bin/sh\necho "game A"\n' > "$work/game/Gorvanel"
    chmod 755 "$work/game/Gorvanel"
    ln -s "$work/outside" "$work/game/Music"
    printf 'MThd' > "$site/PKG.000"
    version_module "$site/PKG.001" "$2" 1
    printf 'GORV_MRV_DATA\nGorvanel\nB\n1\n0\n1\n0\n2\nMusic/x.mid\n%s\nTessarine.dll\n%s\n' \
        "$(wc -c < "$site/PKG.000")" "$(wc -c < "$site/PKG.001")" > "$site/__download.txt"
    python3 -u -m http.server --bind 127.0.0.1 --directory "$work/site" 0 > "$work/server.log" 2>&1 &
    server=$!
    use_server "$work/server.log"
}

installer_folder() {
    mkdir -p "$5"
    sed "s|^text RCDATA DEFDIR .*|text RCDATA DEFDIR $4|" "$3" > "$work/head.manifest"
    grep -q "DEFDIR $4\$" "$work/head.manifest" || { echo "the head manifest names no DEFDIR"; exit 2; }
    "$2" "$work/head.manifest" "$5/INSTALL.DLL" || exit 2
    cp "$1/installer" "$1/Font.ttf" "$5/"
}
