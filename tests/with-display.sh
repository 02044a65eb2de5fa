#!/usr/bin/env bash
# Runs a test program with an X display: the one in DISPLAY when set (test.sh
# starts one for the whole run), else a private Xvfb. Mesa's llvmpipe draws.
export LIBGL_ALWAYS_SOFTWARE=1
export QT_QPA_PLATFORM=xcb
if [[ -n "${DISPLAY:-}" ]]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
