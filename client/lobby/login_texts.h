// The fixed texts the login screen shows.
#pragma once

namespace ludo::login_texts {

// Holds the login screen's prompts and warnings as compile-time strings; as inline constants they
// can be included from several sources without duplicate definitions, and a wording change here
// reaches each use.
inline constexpr const char* kWarning = "Warning";
inline constexpr const char* kEnterUsername = "Enter Username";
inline constexpr const char* kEnterPassword = "Enter Password";
inline constexpr const char* kEnterEmail = "Enter Email";
inline constexpr const char* kSelectTerms = "Select Terms and Condition";
inline constexpr const char* kEnterOtp = "Enter the one-time password we sent you";
inline constexpr const char* kCheckConnection = "check connection connection";
inline constexpr const char* kUnreadableRecord = "The server's answer could not be read. Please try again.";

}  // namespace ludo::login_texts
