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
# man sets preformatted lines (commands, their output) as they are, 14 columns in: at 80 columns, a line of
# more than 66 would stand out past the edge. Such a line is broken at its last space that fits, the rest
# going on 4 columns further in; a command's broken line ends in a backslash, as a shell takes it. Tabs
# become the spaces to their stops first.
awk -v width=66 '
function shown(text) {
    gsub(/\\&/, "", text)
    gsub(/\\[-e\\]/, "x", text)
    return length(text)
}
function expand(line,   out, k, c) {
    out = ""
    for (k = 1; k <= length(line); k++) {
        c = substr(line, k, 1)
        if (c == "\t")
            do out = out " "; while (length(out) % 8 != 0)
        else
            out = out c
    }
    return out
}
function spaces(count,   out) {
    out = ""
    while (length(out) < count)
        out = out " "
    return out
}
function fit(line,   indent, command, room, cut, k, head, rest) {
    line = expand(line)
    match(line, /^ */)
    indent = RLENGTH
    command = substr(line, indent + 1, 2) == "$ "
    room = command ? width - 2 : width
    while (shown(line) > width) {
        cut = 0
        for (k = room + 1; k > indent + 1; k--)
            if (substr(line, k, 1) == " ") {
                cut = k
                break
            }
        if (cut == 0)
            break
        head = substr(line, 1, cut - 1)
        rest = substr(line, cut + 1)
        sub(/ +$/, "", head)
        sub(/^ +/, "", rest)
        print head (command ? " \\e" : "")
        line = spaces(indent + 4) rest
    }
    print line
}
/^\.nf/ { preformatted = 1; print; next }
/^\.fi/ { preformatted = 0; print; next }
preformatted { fit($0); next }
{ print }
' "$out" >"$out.fitted"
mv "$out.fitted" "$out"
