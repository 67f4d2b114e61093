#!/bin/sh
# The strip CPack runs on the installed programs: as Debian's own packaging tools strip, so the
# compiler's version notes (.comment) go too.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
