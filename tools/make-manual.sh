#!/bin/sh
# make-manual.sh PAGE.md OUT.1 DATE [GO_MD2MAN]: the man page made from its Markdown page, so that the two never
# disagree, dated DATE (the release's). GO_MD2MAN is the converter to run (the build passes the one it found);
# go-md2man on PATH otherwise.
# The page's first line, "# NAME — summary", becomes the title line and the NAME section.
# Section headings ("## Files") are upper-cased, as man pages have them.
set -eu
source=$1
out=$2
date=$3
convert=${4:-go-md2man}
first=$(head -n 1 "$source")
name=${first#\# }
name=${name%% —*}
summary=${first#*— }
upper=$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]')
{
    printf '%% %s 1 "%s" "%s" "User Commands"\n\n' "$upper" "$date" "$name"
    printf '# NAME\n\n%s \\- %s\n\n' "$name" "$summary"
    tail -n +2 "$source" | sed 's/^## .*/\U&/'
} | "$convert" -out "$out"
# A line that starts with an apostrophe would be read as a request; \& in front keeps it text.
sed -i "s/^'/\\\\\&'/" "$out"
