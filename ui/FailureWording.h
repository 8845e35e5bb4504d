#pragma once
// A failed command's reason in the user's language. Reasons are made below
// the window, in English, as std::string; the window words again those it
// knows: a file step's failure by its code ("File not found", "Disk full",
// ...), the bank changed by another program and a path that names no regular
// file by their kind, the other fixed texts by their shape, numbers and all
// ("There is no sample 5 to replace", NumberedText.h), and a fixed lead-in
// before a library's or the system's reason by the lead-in alone ("Damaged
// sound file: <the decoder's reason>"). A reason that names a file or a
// folder within its text (a lock, a journal, an output file) stays English,
// and so does a library's reason; the system's own (strerror) comes from the
// C library, in the user's language where it has it.

#include <span>

#include <QString>

// For use in a catch block: the reason of the failure being handled with its
// closing full stop, as CurrentFailureMessage() says it in English.
QString CurrentFailureText();
// And with the file it is about, as CurrentFailureMessageWithPath():
// "File not found: /snd/b.sdt."
QString CurrentFailureTextWithPath();

// The shapes of the fixed texts and of the lead-ins ("Damaged sound file: %1") known.
std::span<const char* const> FixedFailureShapes();
std::span<const char* const> FailureLeadIns();
// The shapes of the composed texts known (TComposedText::Shape).
std::span<const char* const> ComposedFailureShapes();
