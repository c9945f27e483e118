#!/bin/sh
# Runs a test where Qt hands accessibility events on, as on a desktop with a screen reader: an
# X server (Xvfb), a private session bus and the AT-SPI bus launched on it. The offscreen platform
# drops these events before any handler sees them. Without the tools the test runs as it is and
# skips what it cannot see.
for tool in xvfb-run dbus-run-session; do
    command -v "$tool" >/dev/null 2>&1 || exec "$@"
done
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    if [ -x "$candidate" ]; then launcher=$candidate; break; fi
done
[ -n "$launcher" ] || exec "$@"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
exec dbus-run-session -- sh -c '"$0" --launch-immediately & exec xvfb-run -a "$@"' "$launcher" "$@" 2>&1
