# The games the end-to-end cases play, chosen by what their plates do (tests/game/find_seeds
# finds and checks them; e2e.seeds checks these):
# a calm game: no plate in sight for 2 s, and for 6 s none within twenty steps of the middle
# row, from twenty steps left of the start to the right wall;
CALM_SEED=1652536
# an early hit: the first plate hits a waiter who stands still, after 3 s and before 6 s.
EARLY_HIT_SEED=17
