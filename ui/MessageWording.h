#pragma once
// A message made below the window (bank/Message.h), in the user's language:
// worded from its kind, with its parts put in as they are. Without a
// catalogue it reads as EnglishText() says it. A library's, the audio
// server's or the system's reason stays as it is given (the system's comes
// from the C library, in the user's language where it has it).

#include <QString>

#include "bank/Message.h"

// Without a closing full stop.
QString MessageText(const TMessage& message);
