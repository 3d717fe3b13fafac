#pragma once

class ProviderRoot;

// Declares the 22 state holders in their fixed order; each is made on its first lookup. A new
// holder gets its line here.
void registerStateHolders(ProviderRoot &root);
