#!/bin/sh
# Runs a command with TMPDIR set to a fresh folder, and fails when the command
# fails or leaves anything in that folder but the engines' private temporary
# folders, empty ("Corvanta Software (user)/..."; every run of the user shares
# their levels and removes its own entries in them).
work=$(mktemp -d "${TMPDIR:-/tmp}/run-clean-XXXXXX") || exit 1
TMPDIR=$work "$@"
rc=$?
left=$(cd "$work" && find . -mindepth 1 \( ! -type d -o ! -path './Corvanta Software (*' \) -print)
rm -rf "$work"
[ "$rc" -eq 0 ] || exit "$rc"
if [ -n "$left" ]; then
    echo "left behind in TMPDIR:"
    echo "$left"
    exit 1
fi
exit 0
