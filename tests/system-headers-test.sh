#!/usr/bin/env bash
# Nothing above system/ reaches the operating system but through it: no file of the bank, the sound files,
# the transactions, the operations, the command line or the window includes a system header (POSIX's or
# Windows'). The sound output (platform/) is the one other place that talks to the system, by design.
#   system-headers-test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd|fcntl|dirent|pwd|grp|signal|spawn|poll|termios|dlfcn|windows|winbase|io|direct|sys/[a-z_]+)\.h>'
found=$(grep -rnE "$pattern" bank soundfiles transactions operations cli ui app --include='*.cpp' --include='*.h' || true)
if [ -n "$found" ]; then
  echo "system headers included above system/:"
  echo "$found"
  exit 1
fi
echo "no system header above system/"
