#!/usr/bin/env bash
# Deploys a release to a set of hosts; functions in every form bash accepts.
set -euo pipefail

readonly RELEASE_DIR=/srv/releases

log() {
  printf '%s %s\n' "$(date +%T)" "$*" >&2
}

function die {
  log "fatal: $*"
  exit 1
}

function deploy.prepare() {
  mkdir -p "$RELEASE_DIR/$1"
}

deploy.upload () {
  rsync -a "build/" "$2:$RELEASE_DIR/$1/"
}

deploy::switch() (
  cd "$RELEASE_DIR" && ln -sfn "$1" current
)

function health-check {
  curl -fsS "http://$1/health" > /dev/null
}

rollback()
{
  log "rolling back to $1"
}

main() {
  local version=$1; shift
  deploy.prepare "$version"
  for host in "$@"; do
    deploy.upload "$version" "$host" || die "upload to $host"
    health-check "$host" || rollback "$version"
  done
  python3 - <<'PY'
import sys
def report():
    sys.stdout.close()
PY
}

main "$@"
