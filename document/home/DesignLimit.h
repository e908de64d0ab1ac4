#pragma once

class DesignFile;

// A limit of what a design file may hold, passed by a design: the program refuses to open
// such a file (DesignFile), so it never makes one, neither by an edit (DesignWeight) nor by a
// save (HomeDocument::save checks what it writes).
enum class DesignLimit {
    None,
    Entities, // entities of more than DesignFile::kMaxDesignUnits by their kinds alone
    Holdings, // more than that with what they hold (EntityHoldings), a text over its bound too
    Document, // "main.xml" beyond its size, elements or attributes, its outline's included
    Embedded, // embedded files beyond EmbedFileManager::kMaxTotalBytes
    Pictures, // more than kMaxDesignUnits only with the pictures the materials name
    // No limit passed: the file would not read back as a design (its archive or its text
    // damaged, elements nested too deep). Only a save's own check of its file says so.
    Unreadable,
};

// The limit the file passes, by the reader's refusal; None for a readable file.
DesignLimit designLimitOf(const DesignFile& file);
