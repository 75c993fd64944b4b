#pragma once
// Russian for what the element data says in English: where an element's name comes from and
// in which country it was discovered.

#include <optional>
#include <string>
#include <vector>

// The Russian sentence (HTML) for the data's own English text of element `number`. The
// translation is tied to that text: when the data says something else, nothing is returned and
// `warnings` says so, rather than print a translation of words the data no longer holds. A part
// of the data's text that contradicts the rest of the data is not translated, with a warning.
// `who` names the element in warnings.
std::optional<std::string> NameOriginRussian(int number, const std::string& english,
                                             const std::string& who,
                                             std::vector<std::string>& warnings);

// "se" -> "Швеция"; empty for a code it does not know.
std::string CountryRussian(const std::string& code);
