// The network's outbox for the rules (game/model/outbox.h): each message the rules post is built and
// routed as its kind is, to every joined human from the host and to the host from a client.
#pragma once

void CarryRulesPosts();     // from now on what the rules post goes out on the network
