#pragma once
// The files a failure names, as the user typed them: the operations work on a
// bank's real paths (/home/me/snd/b.sdt), and on standard input through a
// scratch file, but soundbank says "b.sdt" and "-".

#include <string>

void RememberTypedPath(const std::string& actual, const std::string& typed);
// The bank typed on the command line. Its real paths are worked out only
// when a failure is to name a file: a command that succeeds resolves its
// bank once, in the change or read itself.
void RememberTypedBank(const std::string& typed);
// The bank as typed on the command line; empty before it is remembered.
const std::string& TypedBank();
// The typed form of `actual`, or `actual` itself when it was not typed so.
std::string TypedPathOf(const std::string& actual);
// Whether `actual` was typed as `typed`, the typed bank left unresolved.
bool TypedAs(const std::string& actual, const std::string& typed);
