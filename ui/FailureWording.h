#pragma once
// A failed command's reason in the user's language: a TBankError's message
// worded from its kind (MessageWording.h), out of memory, and anything else
// as its own text says it.

#include <QString>

// For use in a catch block: the reason of the failure being handled with its
// closing full stop, as CurrentFailureMessage() says it in English.
QString CurrentFailureText();
// And with the file it is about, as CurrentFailureMessageWithPath():
// "File not found: /snd/b.sdt."
QString CurrentFailureTextWithPath();
