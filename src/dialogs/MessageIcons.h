#pragma once

#include <QImage>

// The pictures of the message boxes, drawn by the program: a warning triangle, an error disc, an information disc
// and a question disc, `size` pixels square with soft edges on a transparent ground.
namespace MessageIcons {

QImage Picture(int kind, int size);

}  // namespace MessageIcons
