#pragma once

class ProviderRoot;

// Declares the 22 state holders in their fixed order; each is made on its first lookup. A new
// holder gets its line here. It also hands the frame's pages the shell's header, which reads the
// signed-in user from these holders.
void registerStateHolders(ProviderRoot &root);
