#pragma once

#include <QString>
#include <QStringList>

// The generated documents with realistic sample data, written as PDF files so that their pages
// can be looked at (scripts/screens turns them into pictures), and the cost of the largest ones.
namespace DocumentSamples {

// Writes every sample into `folder`; the paths written.
QStringList write(const QString &folder);

// Builds a 1,000-line invoice and a 5,000-row report, printing the time each build takes and the
// memory it adds.
void measure();

} // namespace DocumentSamples
