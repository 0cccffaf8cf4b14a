// Which of the components that a played level needs are not in this build (checked by name in
// the field registry): the end-to-end tests and benchmarks wait for them instead of failing.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> MissingPlayComponents();
// "" when nothing is missing, else a sentence naming what is.
std::string MissingPlayComponentsText();
