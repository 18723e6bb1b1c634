// What the identity and bank details may hold; each check throws AccountError 400 naming the field.
#pragma once

#include <string>

#include "server/account/account_request.h"
#include "server/store/profile_store.h"

namespace ludo::server::account {

// The identity details of the update form (fields email, aadharno, mobile, name, dob, panno, address,
// cityname, districtname, statename, pincode, profileImg). Name and e-mail are required; the others may
// be empty (cleared). PAN and IFSC letters are taken in either case and stored in capitals; a date of
// birth is YYYY-MM-DD, DD-MM-YYYY or DD/MM/YYYY and stored as YYYY-MM-DD.
store::MemberDetails ValidDetails(const AccountRequest& request);
// The bank form (AccountNumber, HolderName, IFSC, BankName, BranchName): every field required.
store::BankDetails ValidBankDetails(const AccountRequest& request);

}  // namespace ludo::server::account
