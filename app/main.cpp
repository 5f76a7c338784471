// The headless game runner; grows with the game.
int main() { return 0; }
