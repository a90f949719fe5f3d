# shellcheck shell=bash
# The files an installation of Kachirin consists of, relative to its prefix
# (/usr for the package). APP_ID must be set.
installed_files() {
    printf '%s\n' \
        bin/kachirin \
        "lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/kachirin/kachirin-chime.so" \
        share/kachirin/Chime.wav \
        "share/applications/$APP_ID.desktop" \
        "share/metainfo/$APP_ID.metainfo.xml" \
        share/icons/hicolor/scalable/apps/kachirin.svg \
        share/icons/hicolor/16x16/apps/kachirin.png \
        share/icons/hicolor/32x32/apps/kachirin.png \
        share/icons/hicolor/48x48/apps/kachirin.png \
        share/icons/hicolor/64x64/apps/kachirin.png \
        share/icons/hicolor/128x128/apps/kachirin.png \
        share/icons/hicolor/256x256/apps/kachirin.png \
        share/doc/kachirin/copyright \
        share/doc/kachirin/changelog.gz \
        share/man/man1/kachirin.1.gz |
        LC_ALL=C sort
}

# compare_lists WHAT EXPECTED ACTUAL: fails with a diff when they differ.
compare_lists() {
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1 differs from the expected layout (- expected, + found):" >&2
        diff <(echo "$2") <(echo "$3") >&2 || true
        exit 1
    fi
}
