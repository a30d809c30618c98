-- Roles for a shared Korvelund plan: planners change the plan, viewers only
-- read it. Run once by a superuser on the plan's database, after Korvelund
-- has set it up (its first start as the database's owner):
--
--     sudo -u postgres psql -d korvelund -f roles.sql
--     sudo -u postgres psql -d korvelund -c "CREATE ROLE anna LOGIN PASSWORD 'geheim' IN ROLE korvelund_planer"
--     sudo -u postgres psql -d korvelund -c "CREATE ROLE lena LOGIN PASSWORD 'geheim' IN ROLE korvelund_leser"
--
-- Both may read the history; it is written by the server itself, so neither
-- can change or delete it. What is known of orders and the archive
-- (korvelund.order_attributes, korvelund.archived_orders) are written the
-- same way, by the server's functions in a change's own statement: both
-- only read them.
CREATE ROLE korvelund_planer NOLOGIN;
CREATE ROLE korvelund_leser NOLOGIN;
GRANT USAGE ON SCHEMA korvelund TO korvelund_planer, korvelund_leser;
GRANT SELECT ON ALL TABLES IN SCHEMA korvelund TO korvelund_planer, korvelund_leser;
GRANT INSERT, UPDATE ON korvelund.plans, korvelund.plan_rows TO korvelund_planer;
GRANT USAGE ON SEQUENCE korvelund.plans_id_seq TO korvelund_planer;
-- Tables that a later Korvelund adds (as the schema's owner) are readable too.
DO $$
BEGIN
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %s IN SCHEMA korvelund '
                   'GRANT SELECT ON TABLES TO korvelund_planer, korvelund_leser',
                   (SELECT nspowner::regrole FROM pg_namespace WHERE nspname = 'korvelund'));
END
$$;
