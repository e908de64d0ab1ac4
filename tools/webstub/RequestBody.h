#pragma once

#include "BodyBudget.h"
#include "Multipart.h"

#include <httplib.h>

#include <string>
#include <vector>

// What a POST carries: a form part by part, in the order the parts arrived, anything else
// whole; never more than one request may hold, and, with the bodies of the other requests,
// never more than the budget of all bodies. Its share of the budget goes back when it ends.
class RequestBody {
public:
    explicit RequestBody(BodyBudget& budget) : budget(budget) {}
    ~RequestBody() { budget.giveBack(taken); }
    RequestBody(const RequestBody&) = delete;
    RequestBody& operator=(const RequestBody&) = delete;

    std::string text;
    std::vector<FormPart> parts;
    // Reading stopped at the limit of what one request may hold.
    bool tooLarge = false;
    // The budget had no room for it: the body was read to its end and dropped, so that the
    // client, done sending, reads the refusal.
    bool overBudget = false;

    // False when the body did not arrive whole and kept: too large, over the budget, cut
    // short or not a well-formed form.
    bool read(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader);

private:
    // Takes the budget's share for `bytes` held in all; false once over the budget, which
    // drops what was kept.
    bool hold(std::size_t bytes);

    BodyBudget& budget;
    std::size_t taken = 0;
};
