#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The web service's replies read into plain values, apart from the windows that act on them:
// whatever a reply holds, reading it ends here with a value or a refusal.

// Reads text that is one decimal number (blanks and line ends around it allowed): the
// version reply's body, and the version file's "TotalVersion".
bool readVersionNumber(const QString& text, qlonglong& number);

// A login-state poll reply: a root element whose "State" is "waiting", "success" or
// another word, with the advertising picture's and target's URLs on success.
struct LoginState {
    // False for a body without a root element carrying "State" (an empty body, an error
    // page, text that is no XML): no answer at all.
    bool readable = false;
    QString state;
    QString adImage;
    QString adUrl;
};
LoginState readLoginState(const QByteArray& body);

// One model of the shared library, as its list names it.
struct SharedModelListing {
    QString title;
    // The model's files below the service root, without their endings.
    QString filePath;
    QString id;
};

// The shared model list reply: one child element per model, with the attributes "title",
// "filePath" and "id".
struct SharedModelList {
    // False for a body that is no XML or holds no element.
    bool readable = false;
    // The complete children whose path stays below the service root, in reply order.
    std::vector<SharedModelListing> models;
    // Element children left out: a missing attribute, or a path with a query, a fragment or
    // a step out of its folder.
    int skipped = 0;
};
SharedModelList readSharedModelList(const QByteArray& body);
