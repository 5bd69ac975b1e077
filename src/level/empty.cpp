// Gives the library a source until the first real one arrives.
