#pragma once
// What other encoders ask of a model's message-library table encoder:
// whether the model's tables take Unicode texts. The table encoder family
// answers it; the country encoder accepts the Unicode character set, and
// the setup record carries the extended language fields, exactly then.

class UnicodeTableQuery {
public:
    virtual ~UnicodeTableQuery() = default;
    // 1 when the tables take Unicode texts, else 0.
    virtual int SupportsUnicode() = 0;
};
