#pragma once
#include <QString>

// The text of a PDF file as pdftotext reads it (pages separated by form
// feeds); fails the test when the tool fails.
QString pdfText(const QString& file);

// Text extraction from a PDF drops, moves or blanks out Thai vowel and tone
// marks that sit above or below a letter, and may split sara am; compare
// the remaining letters without blanks.
QString baseLetters(QString text);
