#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace quenmoor {

// Cuts a text into sentences. Every ".", "!" or "?" that follows some text
// ends a sentence and stays in it; the terminators right after it are dropped.
// TAB, CR and LF become blanks and runs of blanks one blank; each sentence is
// trimmed. There is no exception for abbreviations or numbers:
//   "Что?! Да..."  -> ["Что?", "Да."]
//   "Т. е. 3.14"   -> ["Т.", "е.", "3.", "14"]
// A text that ends in blanks after its last terminator gives a final empty
// sentence. Returns the number of sentences.
int SplitToSequences(const QString &text, QStringList &list);

// Appends the sentences to a sentence list file: each as UTF-16LE units up to
// its first U+0000, then CR LF (0D 00 0A 00). The caller writes the FF FE
// byte-order mark once before the first document. False on a write error.
bool writeSentences(QIODevice &out, const QStringList &sentences);
// The same bytes appended to a buffer.
void appendSentenceBytes(const QStringList &sentences, QByteArray &out);

}  // namespace quenmoor
