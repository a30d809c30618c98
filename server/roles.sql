-- Roles for a shared Korvelund plan: planners change the plan, viewers only
-- read it. Run once by a superuser on the plan's database, after Korvelund
-- has set it up (its first start as the database's owner):
--
--     sudo -u postgres psql -d korvelund -f roles.sql
--     sudo -u postgres psql -d korvelund -c "CREATE ROLE anna LOGIN PASSWORD 'geheim' IN ROLE korvelund_planer"
--     sudo -u postgres psql -d korvelund -c "CREATE ROLE lena LOGIN PASSWORD 'geheim' IN ROLE korvelund_leser"
--
-- Neither role writes a table: planners change the plan only through the
-- functions of the schema's owner (korvelund.write_change and the others),
-- which set each change's version and kind and record it in the history with
-- the login and the address the connection came from, themselves. So nobody
-- but the database's owner can change, delete, forge or skip the history.
-- Both may read everything, the history too.
CREATE ROLE korvelund_planer NOLOGIN;
CREATE ROLE korvelund_leser NOLOGIN;
GRANT USAGE ON SCHEMA korvelund TO korvelund_planer, korvelund_leser;
GRANT SELECT ON ALL TABLES IN SCHEMA korvelund TO korvelund_planer, korvelund_leser;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA korvelund TO korvelund_planer;
-- What a later Korvelund adds (as the schema's owner): tables readable by
-- both, functions for planners.
DO $$
DECLARE
    owner text := (SELECT nspowner::regrole::text FROM pg_namespace WHERE nspname = 'korvelund');
BEGIN
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %s IN SCHEMA korvelund '
                   'GRANT SELECT ON TABLES TO korvelund_planer, korvelund_leser', owner);
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %s IN SCHEMA korvelund '
                   'GRANT EXECUTE ON FUNCTIONS TO korvelund_planer', owner);
END
$$;
