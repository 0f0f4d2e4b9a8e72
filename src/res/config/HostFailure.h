// HostFailure: the failure types of the notice to the host app (`notifyOxaError` {type}), fixed for
// the whole system. Each follows a toast; a notice without a type counts as SignInFailed.
#pragma once

enum class HostFailure : int {
    LoggedInElsewhere = 1,      // the account signed in elsewhere (overlay)
    SignInFailed = 2,           // refused, timed out or unreadable (start-up sequence)
    ConfigSignatureInvalid = 3, // the signed configuration failed its check (start-up sequence)
    ProfileNotReceived = 4,     // the own profile never arrived (start-up sequence)
    DeskEntryFailed = 5,        // the desk entry failed (table controller)
    DeskRequeryFailed = 6,      // the desk re-query after a return from the background (overlay)
    ConfigNotStored = 7,        // storing the configuration failed (start-up sequence)
};

// The number the host hears.
constexpr int hostFailureType(HostFailure failure) {
    return static_cast<int>(failure);
}
