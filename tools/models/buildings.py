"""The town's buildings and stands."""


def all_buildings():
    return {}
