#!/bin/sh
# Helpers with ? and / in their lines.
usage() { echo "usage: $0 [-v] file?"; }
function cleanup {
    rm -f /tmp/x.$$
}
